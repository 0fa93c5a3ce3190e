/*
 * Maps kind names to functions that build widgets, using a Loki factory behind a private
 * implementation class. RegisterStandardWidgets fills the single instance through RegisterKind,
 * which hands over one CreateKind function per widget class. Registration has to precede the first
 * layout load, because the loader passes over names that IsRegistered denies.
 */
#include "gui/layout/WidgetFactory.h"

#include "core/diag/Log.h"
#include "gui/widgets/ButtonWidget.h"
#include "gui/widgets/CheckboxWidget.h"
#include "gui/widgets/ClipWidget.h"
#include "gui/widgets/ComboBoxWidget.h"
#include "gui/widgets/EditWidget.h"
#include "gui/widgets/FlashWidget.h"
#include "gui/widgets/ImageBoxWidget.h"
#include "gui/widgets/ImageWidget.h"
#include "gui/widgets/LabelWidget.h"
#include "gui/widgets/ListWidget.h"
#include "gui/widgets/ProgressBarWidget.h"
#include "gui/widgets/ScrollWidget.h"
#include "gui/widgets/SliderWidget.h"
#include "gui/widgets/TabWidget.h"
#include "gui/widgets/TableWidget.h"
#include "gui/tree/Widget.h"

#include <loki/Factory.h>
#include <loki/Singleton.h>

#include <algorithm>
#include <cstring>

namespace kt::gui {
namespace {

// The factory's key: a kind name, ordered by its bytes.
struct CKindName {
    core::CNameString88 Name;

    // Compares the text, not the pointers. Loki's sorted container and the binary search in
    // IsRegistered both depend on this order.
    bool operator<(const CKindName& other) const { return std::strcmp(Name.GetText(), other.Name.GetText()) < 0; }
};

// Loki calls this policy when no creator matches. Its result becomes that of Create, so callers
// get null where Loki's default policy would throw.
template <typename Id, class Product>
struct RefuseUnknownKind {
    static Product* OnUnknownType(const Id& kind)
    {
        core::CLog::Instance().Print("gui", core::LogError, "unknown widget kind \"%s\"", kind.Name.GetText());
        return nullptr;
    }
};

} // namespace

class CWidgetFactory::CImpl {
public:
    Loki::Factory<CWidget, CKindName, Loki::NullType, RefuseUnknownKind> Kinds;
};

CWidgetFactory::CWidgetFactory() : m_Impl(std::make_unique<CImpl>()) {}

// Defined here because unique_ptr needs the complete CImpl to delete it, and the header only
// declares that class.
CWidgetFactory::~CWidgetFactory() = default;

CWidgetFactory& CWidgetFactory::Instance()
{
    // Kinds are asked for until the process ends, so the factory is never destroyed.
    return Loki::SingletonHolder<CWidgetFactory, Loki::CreateUsingNew, Loki::NoDestroy>::Instance();
}

bool CWidgetFactory::Register(const core::CNameString88& name, Creator creator)
{
    // A stored null creator would be called by Create later, so it is turned away here.
    if (!creator)
        return false;
    return m_Impl->Kinds.Register(CKindName{name}, creator);
}

bool CWidgetFactory::IsRegistered(const core::CNameString88& name) const
{
    // The ids come out in the container's order, sorted by CKindName's operator<, which is what
    // binary_search requires. The list is built anew on each call.
    const std::vector<CKindName> kinds = m_Impl->Kinds.RegisteredIds();
    return std::binary_search(kinds.begin(), kinds.end(), CKindName{name});
}

CWidget* CWidgetFactory::Create(const core::CNameString88& name)
{
    return m_Impl->Kinds.CreateObject(CKindName{name});
}

namespace {

// Kinds take a creator each as they are built; registration order matters only for
// which creator a repeated name keeps.
template <typename Kind>
CWidget* CreateKind()
{
    return new Kind();
}

template <typename Kind>
void RegisterKind(const char* name)
{
    // The result is dropped: a repeated name keeps its first creator and nothing is logged.
    CWidgetFactory::Instance().Register(name, &CreateKind<Kind>);
}

} // namespace

void RegisterStandardWidgets()
{
    RegisterKind<CLabelWidget>("label_widget");
    RegisterKind<CImageWidget>("image_widget");
    RegisterKind<CButtonWidget>("button_widget");
    RegisterKind<CCheckboxWidget>("checkbox_widget");
    RegisterKind<CScrollWidget>("scroll_widget");
    RegisterKind<CListWidget>("list_widget");
    RegisterKind<CComboBoxWidget>("combobox_widget");
    RegisterKind<CEditWidget>("edit_widget");
    RegisterKind<CSliderWidget>("slider_widget");
    RegisterKind<CTabWidget>("tab_widget");
    RegisterKind<CTableWidget>("table_widget");
    RegisterKind<CImageBoxWidget>("image_box_widget");
    RegisterKind<CProgressBarWidget>("progress_bar_widget");
    RegisterKind<CClipWidget>("clip_widget");
    RegisterKind<CFlashWidget>("flash_widget");
}

} // namespace kt::gui
