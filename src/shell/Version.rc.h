// Version block shared by the program and its companions: FileVersion is read from both the
// US English Unicode block and the language-neutral one.
#define QY_VER_COMMA 2,5,0,1
#define QY_VER_TEXT "2.5.0.1"
