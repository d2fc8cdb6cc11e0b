// The framework's command and string ids, for the resource scripts (the program's code takes
// them from framework/FrameworkIds.h).
#define STD_IDS_APP_TITLE 57344
#define STD_IDS_IDLE_MESSAGE 57345
#define STD_ID_FILE_NEW 57600
#define STD_ID_FILE_OPEN 57601
#define STD_ID_FILE_CLOSE 57602
#define STD_ID_FILE_SAVE 57603
#define STD_ID_FILE_SAVE_AS 57604
#define STD_ID_FILE_PRINT_SETUP 57606
#define STD_ID_FILE_MRU_FILE1 57616
#define STD_ID_APP_ABOUT 57664
#define STD_ID_APP_EXIT 57665
#define STD_IDS_ASK_TO_SAVE 61442
#define STD_IDS_UNTITLED 61443
