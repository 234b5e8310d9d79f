#pragma once
// Slots of the global store's reference table: one cached index per key that the
// engine reads often. Pass YOXCoreCfg::RefSlot(slot) as `ref` together with the
// key's name, e.g. cfg.GetInt("nDPI", cfg.RefSlot(eRef_nDPI), "dpi", 163).

enum YOXCfgRef {
    eRef_nLongClickTime,
    eRef_nClickDownTime,
    eRef_IsClickDown,
    eRef_nClickDownX,
    eRef_nClickDownY,
    eRef_nCurrentX,
    eRef_nCurrentY,
    eRef_nUserSaveX,
    eRef_nUserSaveY,
    eRef_nMoveSum,
    eRef_fScreenScale,
    eRef_fAutoScaleX,
    eRef_fAutoScaleY,
    eRef_IsAutoScale,
    eRef_nAutoOffsetX,
    eRef_nAutoOffsetY,
    eRef_nScreenWidth,
    eRef_nScreenHeight,
    eRef_nDPI,
    eRef_nWinDPI,
    eRef_language,
    eRef_DefaultLanguage,
    eRef_locale,
    eRef_homedir,
    eRef_IsDebuging,
    eRef_IsEditTool,
    eRef_IsEditing,
    eRef_IsNotActive,
    eRef_IsNotUpdate,
    eRef_nFixedDelta,
    eRef_dt,
    eRef_t0,
    eRef_IsRemoteDebug,
    eRef_IsProfile,
    eRef_IsInitGLed,
    eRef_IsBlendDestop,
    eRef_IsCocos2D,
    eRef_DebugUI,
    eRef_hwnd,
    eRefCount  // 39
};

static_assert(eRefCount == 39, "the global store keeps 39 reference slots");
