#pragma once
// CRenderObject_MoveLogic ("MoveLogic"): moves its window along a path of the path-line
// manager at a speed that may grow or shrink, reporting key points and the end of the path
// ("OnMoving", "OnMoveToKeyPt", "OnMoveEnd").

#include <cstdint>
#include <vector>

#include "common/YOXPoint.h"
#include "render/IRender.h"

// Follows a polyline of integer points at a given speed.
struct YOXPathFollower {
    enum { kNone = 0, kMoved = 1, kStopped = 2 };
    float fPosX = 0.0f, fPosY = 0.0f;
    int32_t bMustStopAtKeyPt = 0;  // stop at every point of the path
    std::vector<YOXPoint> points;
    int target = -1;  // index of the point moved to; -1 before the start
    float dirX = 0.0f, dirY = 0.0f;
    float distLeft = 0.0f;

    void Clear() {
        points.clear();
        target = -1;
        distLeft = 0.0f;
    }
    // Advances by ms at speed units per second: kNone (no movement), kMoved, or kStopped
    // (on a point).
    int Advance(float ms, float speed);
    bool AtLastPoint() const {
        return target >= 0 && target + 1 >= static_cast<int>(points.size());
    }

private:
    void StartSegment(int to);
};

class CRenderObject_MoveLogic final : public IRender {
public:
    enum { kStop = 0, kMoving = 1, kPause = 2 };
    enum : uint32_t { kIsAbs = 1, kTriggerMovingEvent = 2 };

    CRenderObject_MoveLogic();

    const char* GetID() const override { return "MoveLogic"; }
    // Stored form: Speed, flags, PathID, IsMoving, the path's bMustStopAtKeyPt, AccSpeed.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC*, const YOXRect&) override {}

    int32_t PathID = -1;
    float Speed = 0.0f;
    float AccSpeed = 0.0f;
    uint32_t flags = kIsAbs;
    YOXPoint Org{0, 0};
    int32_t IsMoving = kStop;
    YOXPathFollower Move;

private:
    void OnStartMove(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnStopMove(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnPauseMove(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnResumeMove(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
    void OnUpdate(const char* name, CYOXWindow* window, CYOXMessage& msg, CYOXWindow* sender);
};
