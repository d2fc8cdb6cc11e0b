// The disc label the benchmark measures: a full design as a user would make it, built through
// the label layout's own operations.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "engine/LabelLayout.h"
#include "project/TrackInfo.h"

struct BenchPictureFiles {
    std::wstring background; // the photo behind the whole label, drawn in crop mode
    std::wstring photo;      // a picture item
    std::wstring logo;       // a second picture item
};

struct BenchLabel {
    BenchLabel() : own(std::make_unique<CLabelLayout>()), layout(*own) {}
    // The label built into another layout (a document's).
    explicit BenchLabel(CLabelLayout& into) : layout(into) {}
    BenchLabel(const BenchLabel&) = delete;
    BenchLabel& operator=(const BenchLabel&) = delete;

    std::unique_ptr<CLabelLayout> own;
    CLabelLayout& layout;
    TrackList tracks;
    int curvedTitleId = -1;
    int titleId = -1;
    int artistId = -1;
    int dateId = -1;
    int trackListIds[2] = {-1, -1};
    int pictureIds[2] = {-1, -1};
};

constexpr int kBenchTrackCount = 20;

// Builds the label into an empty BenchLabel; the failing step is named in *failure.
BOOL BuildBenchLabel(BenchLabel* label, const BenchPictureFiles& files, std::wstring* failure);
