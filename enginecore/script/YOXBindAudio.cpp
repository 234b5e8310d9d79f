/*
 * Returns the shared audio engine after telling the script's context that audio is in use.
 */
#include "script/YOXBindAudio.h"

#include "common/CYOXContext.h"
#include "script/YOXBindSupport.h"
#include "services/CYOXServices.h"

SimpleAudioEngine* YOXAudioSharedEngine(lua_State* L) {
    if (CYOXContext* context = yox::BindContext(L)) context->GetServices().UseAudio();
    return SimpleAudioEngine::sharedEngine();
}
