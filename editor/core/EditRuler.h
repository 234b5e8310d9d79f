#pragma once
// The canvas rulers: which design coordinates the top and the left ruler mark, and where.
// The rulers follow the canvas's mapping (scale about the centre, vertical offset), so a
// mark for the value v sits on the view pixel that the pointer maps to v.

#include <vector>

#include "core/EditCoords.h"

struct EditRulerTick {
    int at = 0;     // position along the ruler in view pixels
    int value = 0;  // the design coordinate it marks
    int level = 0;  // 0: labelled, 1: half way between labels, 2: minor
};

// Design units between labelled ticks: the smallest 1, 2 or 5 x 10^n that puts labels at
// least minSpacing view pixels apart at the given scale.
int EditRulerStep(float scale, int minSpacing = 50);

// Design units between the ticks of any level: the step divided into 10, 5, 4 or 2 parts
// (the most that keep ticks minGap pixels apart and whole), else the step itself.
int EditRulerMinorStep(int step, float scale, int minGap = 4);

// The view position of a design coordinate along the top (horizontal) or left ruler.
int EditRulerPos(const EditView& v, bool horizontal, int value);

// The ticks over the view pixels [0, length) of the top (horizontal) or left ruler, in
// increasing order.
std::vector<EditRulerTick> EditRulerTicks(const EditView& v, bool horizontal, int length,
                                          int minSpacing = 50);
