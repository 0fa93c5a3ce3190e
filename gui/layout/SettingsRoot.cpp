/*
 * Keeps one non-owning pointer to the settings root; setting it again replaces the earlier one.
 */
#include "gui/layout/SettingsRoot.h"

namespace kt::gui {
namespace {

const core::CSettingsGroup* g_SettingsRoot = nullptr;

} // namespace

void SetSettingsRoot(const core::CSettingsGroup* root)
{
    g_SettingsRoot = root;
}

const core::CSettingsGroup* GetSettingsRoot()
{
    return g_SettingsRoot;
}

} // namespace kt::gui
