#pragma once
#include "qe/scripts/Commands.h"

namespace game {

// "take" (object path): the object flies into the inventory and leaves its scene.
class CTakeCommand : public qe::scripts::CCommandBase {
public:
    CTakeCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "take_composite" (object path): one more part of a composite item flies in.
class CTakeCompositeCommand : public qe::scripts::CCommandBase {
public:
    CTakeCompositeCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "remove" (object path): the item leaves the inventory, or the pointer, for good.
class CRemoveCommand : public qe::scripts::CCommandBase {
public:
    CRemoveCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "take_to_cursor" (picture object, object): the object goes onto the pointer, hidden in
// its scene, drawn by the picture (itself when the first parameter is empty).
class CTakeToCursorCommand : public qe::scripts::CCommandBase {
public:
    CTakeToCursorCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene, void* ownerContext);
    void Update() override {}
};

// "show_take_object_popup" (composite flag, object path): the take-item popup presents
// the object; the command does not wait for it.
class CShowPopupAndGetObjectCommand : public qe::scripts::CCommandBase {
public:
    CShowPopupAndGetObjectCommand(const qe::scripts::SNamedCommandRecord& record, qe::CScene* scene,
                                  void* ownerContext);
    void Update() override {}
};

} // namespace game
