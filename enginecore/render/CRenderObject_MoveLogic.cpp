/*
 * Moves its window along a path line of the path manager. YOXPathFollower holds the points, the
 * current position, the index of the point being approached, the unit direction and the distance
 * left on the segment. Advance turns elapsed time and speed into distance and walks it across
 * segments. OnStartMove loads the points of PathID, records the window's position as origin and
 * registers OnUpdate. Each update adds acceleration to the speed, advances, places the window and
 * raises OnMoving, OnMoveToKeyPt and OnMoveEnd. Stop, pause and resume only change IsMoving.
 */
#include "render/CRenderObject_MoveLogic.h"

#include <cmath>

#include "common/CIArchive.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "render/YOXLogicSupport.h"
#include "services/CYOXAStarFinder.h"
#include "window/CYOXWindow.h"
#include "window/YOXMessageNames.h"

// ---- Path follower.

void YOXPathFollower::StartSegment(int to) {
    // to must be at least 1 and below the point count. Example: from (0,0) to (3,4), len is 5, the
    // direction is (0.6,0.8) and distLeft is 5. A zero-length segment gets direction 0 and
    // distLeft 0.
    const YOXPoint& a = points[static_cast<size_t>(to - 1)];
    const YOXPoint& b = points[static_cast<size_t>(to)];
    const float dx = static_cast<float>(double(b.x) - a.x),
                dy = static_cast<float>(double(b.y) - a.y);
    const float len = std::sqrt(dx * dx + dy * dy);
    dirX = len > 0 ? dx / len : 0.0f;
    dirY = len > 0 ? dy / len : 0.0f;
    distLeft = len;
    target = to;
}

int YOXPathFollower::Advance(float ms, float speed) {
    // With no points there is nothing to move.
    if (points.empty()) return kNone;
    // First call, not started yet: the position jumps to the first point and no distance is used.
    // With at least two points the first segment starts, and kStopped reports the arrival at that
    // first key point.
    if (target < 0) {
        fPosX = static_cast<float>(points[0].x);
        fPosY = static_cast<float>(points[0].y);
        if (points.size() < 2) {
            target = 0;
            distLeft = 0.0f;
            return kMoved;
        }
        StartSegment(1);
        return kStopped;
    }
    // The end has been reached, so nothing changes.
    if (AtLastPoint() && distLeft < 1e-9f) return kNone;
    // Distance for this step: 100 ms at speed 50 gives 5.
    float d = ms * speed / 1000.0f;
    if (!std::isfinite(d)) return kNone;
    // Example: points (0,0), (3,0), (3,10), at the start of the first segment with d equal to 5.
    // The walk snaps to (3,0) with 2 left, starts the next segment and ends at (3,2) with distLeft
    // 8, reporting kMoved.
    while (d > 0) {
        if (d < distLeft) {
            fPosX += d * dirX;
            fPosY += d * dirY;
            distLeft -= d;
            return kMoved;
        }
        const YOXPoint& p = points[static_cast<size_t>(target)];
        d -= distLeft;
        fPosX = static_cast<float>(p.x);
        fPosY = static_cast<float>(p.y);
        if (AtLastPoint()) {
            distLeft = 0.0f;
            return kStopped;
        }
        StartSegment(target + 1);
        // With stops at key points, the rest of d is dropped and each point reached reports
        // kStopped.
        if (bMustStopAtKeyPt) return kStopped;
        if (d < distLeft) {
            fPosX += d * dirX;
            fPosY += d * dirY;
            distLeft -= d;
            return kMoved;
        }
        // The rest of d covers the new segment too: at its end, and on.
    }
    return kMoved;
}

// ---- Object.

CRenderObject_MoveLogic::CRenderObject_MoveLogic() {
    SetPropertySink(ClassSink<CRenderObject_MoveLogic>());
    RegisterHandler("OnStartMove", Bind<&CRenderObject_MoveLogic::OnStartMove>());
    RegisterHandler("OnStopMove", Bind<&CRenderObject_MoveLogic::OnStopMove>());
    RegisterHandler("OnPauseMove", Bind<&CRenderObject_MoveLogic::OnPauseMove>());
    RegisterHandler("OnResumeMove", Bind<&CRenderObject_MoveLogic::OnResumeMove>());
}

void CRenderObject_MoveLogic::Serial(CIArchive& ar) {
    // Stored form: Speed, flags, PathID, IsMoving, bMustStopAtKeyPt, AccSpeed; the first failure
    // ends the read.
    if (!ar.SerialFloat(Speed) || !ar.SerialUInt32(flags) || !ar.SerialInt(PathID) ||
        !ar.SerialInt(IsMoving))
        return;
    if (!ar.SerialUIBoolean(Move.bMustStopAtKeyPt)) return;
    ar.SerialFloat(AccSpeed);
    // The points come again with "OnStartMove".
    if (ar.IsLoading()) Move.Clear();
}

void CRenderObject_MoveLogic::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, GetID(), PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditInt(&PathID, "PathID", PK_EDIT);
    sink->EditFloat(&Speed, "%f", "Speed", PK_EDIT);
    sink->EditFloat(&AccSpeed, "%f", "AccSpeed", PK_EDIT);
    sink->EditBit(&flags, 0, "IsAbs", PK_CHOICE_TEXT, "false|true|");
    sink->EditBit(&flags, 1, "TriggerMovingEvent", PK_CHOICE_TEXT, "false|true|");
    sink->BeginGroup(&Org, "Org", PK_READONLY);
    sink->PushGroup();
    sink->EditInt(&Org.x, "x", PK_EDIT);
    sink->EditInt(&Org.y, "y", PK_EDIT);
    sink->PopGroup();
    sink->EditInt(&IsMoving, "IsMoving", PK_CHOICE_INDEX, "Stop|Moving|Pause|");
    sink->BeginGroup(&Move, "Move", PK_READONLY);
    sink->PushGroup();
    sink->EditFloat(&Move.fPosX, "%f", "fPosX", PK_EDIT);
    sink->EditFloat(&Move.fPosY, "%f", "fPosY", PK_EDIT);
    sink->EditBOOL(&Move.bMustStopAtKeyPt, "bMustStopAtKeyPt", PK_CHOICE_INDEX, "false|true|");
    sink->BeginGroup(nullptr, "PtList", PK_READONLY);
    sink->PopGroup();
    sink->PopGroup();
}

void CRenderObject_MoveLogic::OnStartMove(const char*, CYOXWindow* window, CYOXMessage&,
                                          CYOXWindow*) {
    // With no manager or no path the list stays empty. The state still becomes moving, and each
    // update then gets kNone.
    Move.Clear();
    if (CYOXPathLineMgr* mgr = CYOXPathLineMgr::Instance())
        if (YOXPathLine* line = mgr->GetPathLine(PathID))
            for (int i = 0; i < line->vecPt.size(); ++i)
                if (const YOXPoint* p = line->vecPt.at(i)) Move.points.push_back(*p);
    IsMoving = kMoving;
    // Positions are offsets from this origin unless IsAbs is set.
    Org = window->GetPos();
    // Updates are handled only after the first start.
    RegisterHandler(YOXMsg::OnUpdate, Bind<&CRenderObject_MoveLogic::OnUpdate>());
}

void CRenderObject_MoveLogic::OnStopMove(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
    // OnUpdate stays registered and returns early while not moving.
    IsMoving = kStop;
}

void CRenderObject_MoveLogic::OnPauseMove(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
    if (IsMoving == kMoving) IsMoving = kPause;
}

void CRenderObject_MoveLogic::OnResumeMove(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
    if (IsMoving == kPause) IsMoving = kMoving;
}

void CRenderObject_MoveLogic::OnUpdate(const char*, CYOXWindow* window, CYOXMessage& msg,
                                       CYOXWindow*) {
    if (IsMoving != kMoving) return;
    uint32_t ms = 0;
    // The elapsed milliseconds are read from the update message.
    msg.SerialUInt32(ms);
    // Example: AccSpeed 20 over 50 ms adds 1. The new speed is kept even when this frame is
    // skipped below for a speed that is not finite or not positive.
    Speed += static_cast<float>(ms) * AccSpeed / 1000.0f;
    if (!std::isfinite(Speed) || Speed <= 0.0f) return;
    const int r = Move.Advance(static_cast<float>(ms), Speed);
    if (r == YOXPathFollower::kNone) return;
    // The handle is kept because message handlers may destroy the window, and each later step
    // checks it again.
    const uint32_t h = window->GetWindowHandle();
    YOXPoint p{yox::ToPos(Move.fPosX), yox::ToPos(Move.fPosY)};
    if (!(flags & kIsAbs)) p = {yox::ToPos(double(p.x) + Org.x), yox::ToPos(double(p.y) + Org.y)};
    // The window is set only when its position changes.
    if (window->GetPos() != p) window->SetPos(p);
    // Each report passes the "OnUpdate" message on.
    if ((flags & kTriggerMovingEvent) && yox::LiveWindow(h))
        window->ProcMessage("OnMoving", msg, window);
    // Only kStopped raises the key-point message, including the arrival at the first point.
    if (r != YOXPathFollower::kStopped || !yox::LiveWindow(h)) return;
    window->ProcMessage("OnMoveToKeyPt", msg, window);
    if (Move.AtLastPoint() && Move.distLeft <= 1e-8f && yox::LiveWindow(h)) {
        // The state is stopped before OnMoveEnd, so its handlers already see the move ended.
        IsMoving = kStop;
        window->ProcMessage("OnMoveEnd", msg, window);
    }
}
