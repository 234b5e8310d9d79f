// The engine context's graphics members.
#include "common/CYOXContext.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXTextureMgr.h"
#include "services/CFileSystem.h"
#include "services/YOXCoreCfg.h"

// The deleter is defined here, where the full manager type is included.
void CYOXContext::TextureMgrDeleter::operator()(CYOXTextureMgr* mgr) const {
    delete mgr;
}

CYOXTextureMgr& CYOXContext::GetTextureMgr() {
    // Created on first use with the context's file system and configuration. Later calls return
    // the same manager.
    if (!m_pTextureMgr) m_pTextureMgr.reset(new CYOXTextureMgr(&GetFileSystem(), &GetCfg()));
    return *m_pTextureMgr;
}

void CYOXContext::ImageSetMgrDeleter::operator()(CYOXImageSetMgr* mgr) const {
    delete mgr;
}

CYOXImageSetMgr& CYOXContext::GetImageSetMgr() {
    // Created on first use with the context's file system and kept for later calls.
    if (!m_pImageSetMgr) m_pImageSetMgr.reset(new CYOXImageSetMgr(&GetFileSystem()));
    return *m_pImageSetMgr;
}
