#pragma once
// Easing equations (Robert Penner's) for tweens: value at time t of a motion from b by
// c over duration d. One easing object per kind, each with its in, out and in-out form.
// The script module "tween" and the tween logic component share them.

enum YOXEaseKind {
    eEaseLinear = 0,
    eEaseSine = 1,
    eEaseQuint = 2,
    eEaseQuart = 3,
    eEaseQuad = 4,
    eEaseExpo = 5,
    eEaseElastic = 6,
    eEaseCubic = 7,
    eEaseCirc = 8,
    eEaseBounce = 9,
    eEaseBack = 10,
    eEaseKindCount = 11,
};

struct YOXEasing {
    using Fn = float (*)(float t, float b, float c, float d);
    Fn easeIn;
    Fn easeOut;
    Fn easeInOut;
};

// The easing object of kind, or null for a kind out of range.
const YOXEasing* YOXGetEasing(int kind);
