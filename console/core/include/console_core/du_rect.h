#pragma once
// Rectangles and sizes in dialog units, the units every page table is drawn
// in. A face converts them to its pixels with its dialog font (Win32:
// MapDialogRect; Qt: the font's average character width and height).

struct DuSize {
    int width = 0;
    int height = 0;
    bool operator==(const DuSize&) const = default;
};

struct DuRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }    // first unit right of the rectangle
    int Bottom() const { return y + height; }  // first unit below it
    bool Contains(const DuRect& other) const {
        return other.x >= x && other.y >= y && other.Right() <= Right() && other.Bottom() <= Bottom();
    }
    bool operator==(const DuRect&) const = default;
};
