-- Prints what the edit box of the text demo holds at the end of the run.
function OnPlayerExit()
    local box = CYOXWindowMgr:Instance():GetRoot():GetYOXWindow("input")
    local e = box:GetRenderByIndex(0)
    local text = e:GetAttribute(e:GetAttributeNameRef("EditBox:Text"))
    local s = CYOXString:new_local()
    s:ConstructWithMB(text)
    print("input=" .. s:GetUtf8String())
    local p = CYOXWindowMgr:Instance():GetRoot():GetYOXWindow("paragraph"):GetRenderByIndex(0)
    print("paragraph lines=" .. p:GetAttribute(p:GetAttributeNameRef("EditBox:lineCount")))
end
