// The engine context's graphics members.
#include "common/CYOXContext.h"
#include "graphics/CYOXFontMgr.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/CYOXTextCache.h"
#include "graphics/CYOXTextureMgr.h"
#include "services/CFileSystem.h"
#include "services/YOXCoreCfg.h"

void CYOXContext::TextureMgrDeleter::operator()(CYOXTextureMgr* mgr) const {
    delete mgr;
}

CYOXTextureMgr& CYOXContext::GetTextureMgr() {
    if (!m_pTextureMgr) m_pTextureMgr.reset(new CYOXTextureMgr(&GetFileSystem(), &GetCfg()));
    return *m_pTextureMgr;
}

void CYOXContext::FontMgrDeleter::operator()(CYOXFontMgr* mgr) const {
    delete mgr;
}

CYOXFontMgr& CYOXContext::GetFontMgr() {
    if (!m_pFontMgr) {
        m_pFontMgr.reset(new CYOXFontMgr(*this));
        CYOXTextCache::Install(GetWindowMgr());
    }
    return *m_pFontMgr;
}

void CYOXContext::ImageSetMgrDeleter::operator()(CYOXImageSetMgr* mgr) const {
    delete mgr;
}

CYOXImageSetMgr& CYOXContext::GetImageSetMgr() {
    if (!m_pImageSetMgr) m_pImageSetMgr.reset(new CYOXImageSetMgr(&GetFileSystem()));
    return *m_pImageSetMgr;
}
