// IRender: the shared property groups, the class tables and the draw filter.
#include <string>

#include "property/CYOXEditHook.h"
#include "property/YOXDeclareTable.h"
#include "property/YOXPropertyText.h"
#include "render/IRender.h"
#include "window/CYOXLayoutProperties.h"

namespace {

constexpr char kBlendModes[] = "Replace|Blend|RGB|Alpha|Transparent|And|Not|XOR|XORDEST|ADDITIVE|";
constexpr char kLayers[] = "0|1|2|3|4|5|6|7|8|9|10|";
constexpr char kStates[] = "-1|State0|State1|State2|State3|State4|State5|State6|State7|State8|";

// State and SubState are shown as an index into kStates: the value plus one.
std::string GetStateText(int32_t value) {
    return std::to_string(static_cast<int64_t>(value) + 1);
}

void SetStateText(int32_t& value, const char* text) {
    int64_t v = 0;
    // Wrapping arithmetic: the lowest index a text can give has no predecessor in int64.
    if (yox::ParseSigned(text, v)) value = static_cast<int32_t>(static_cast<uint64_t>(v) - 1u);
}

const YOXPropertyAccessor kStateAccessor = {
    [](void* o) { return GetStateText(static_cast<IRender*>(o)->State); },
    [](void* o, const char* t) { SetStateText(static_cast<IRender*>(o)->State, t); },
};
const YOXPropertyAccessor kSubStateAccessor = {
    [](void* o) { return GetStateText(static_cast<IRender*>(o)->SubState); },
    [](void* o, const char* t) { SetStateText(static_cast<IRender*>(o)->SubState, t); },
};

}  // namespace

CYOXEditHook* YOXNewClassSink() {
    return new CYOXEditHook();  // lives for the life of the program
}

void IRender::DeclareBase(CIEditHook* sink) {
    sink->BeginGroup(this, "Base", PK_READONLY);
    sink->PushGroup();
    sink->EditLabel(GetID(), "RenderID", PK_READONLY);
    sink->EditString(&m_strName, "Name", PK_EDIT);
    sink->EditBOOL(&IsVisible, "IsVisible", PK_CHOICE_INDEX, "false|true|");
    sink->EditInt(&nBlendMode, "BlendMode", PK_CHOICE_INDEX, kBlendModes);
    sink->EditInt(&nLayer, "Layer", PK_CHOICE_INDEX, kLayers);
    sink->EditFunction(&kStateAccessor, "State", PK_CHOICE_INDEX, kStates, nullptr, this, 1);
    sink->EditFunction(&kSubStateAccessor, "SubState", PK_CHOICE_INDEX, kStates, nullptr, this, 1);
    sink->PopGroup();
    sink->BeginGroup(&LayoutRect, "LayoutRect", PK_READONLY);
    sink->PushGroup();
    YOXDeclareTable(sink, YOXLayoutPropertyDecls(), &LayoutRect);
    sink->PopGroup();
}

bool IRender::IsDrawnIn(int layer, int state, int subState) {
    if (IsVisible != 1 || !IsRender()) return false;
    if (layer != -1 && layer != nLayer) return false;
    if (State != -1 && State != state) return false;
    return SubState == -1 || SubState == subState;
}
