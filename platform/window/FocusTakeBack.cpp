#include "platform/window/FocusTakeBack.h"

namespace kt::platform {

bool ShouldTakeFocusBack(EFocusHolder holder, bool heldWhenManagerWent)
{
    switch (holder) {
    case EFocusHolder::Nobody:
    case EFocusHolder::Root:
        return true;
    case EFocusHolder::PointerOverGame:
    case EFocusHolder::PointerOverNothing:
        return heldWhenManagerWent;
    case EFocusHolder::Game:
    case EFocusHolder::PointerOverOther:
    case EFocusHolder::OtherWindow:
        return false;
    }
    return false;
}

} // namespace kt::platform
