// fuzz-links: kt_core
// Loads arbitrary bytes as a settings file, then walks the tree calling every reader
// with every attribute name, and copies and detaches parts of it.
#include "core/settings/ColorAttribute.h"
#include "core/settings/SettingsGroup.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using kt::core::CNameString88;
using kt::core::CSettingsGroup;
using kt::core::CSettingsGroupPtr;

// Results are folded into this volatile, so the compiler has to keep the calls whose values
// nothing else uses. The arithmetic is unsigned, so an overflowing sum wraps harmlessly.
volatile uint32_t g_Sink;

void ReadEverything(const CSettingsGroup& group, const CNameString88& name)
{
    uint32_t sum = 0;
    sum += group.HasAttribute(name) + group.GetBool(name) + group.GetUShort(name);
    // The float is compared with zero rather than cast: converting NaN or an out-of-range value to
    // an integer is undefined behaviour.
    sum += static_cast<uint32_t>(group.GetInt(name)) + static_cast<uint32_t>(group.GetFloat(name) != 0.0f);
    // These start with values so that the sum below reads no indeterminate variable, even if a
    // Read leaves its target alone.
    uint16_t s = 1;
    bool b = true;
    int i = 2;
    unsigned int u = 3;
    float f = 4.0f;
    group.Read(name, s);
    group.Read(name, b);
    group.Read(name, i);
    group.Read(name, u);
    group.Read(name, f);
    std::u16string wide;
    group.ReadWString(name, wide);
    sum += static_cast<uint32_t>(wide.size() + group.GetValueString(name).size() + group.GetValue(name).GetLength());
    const kt::core::CVector2 v = group.ReadVector2(name);
    kt::core::CColor color;
    kt::core::ReadColorAttribute(group, color, name);
    sum += s + b + static_cast<uint32_t>(i) + u + static_cast<uint32_t>(f != 0.0f) + static_cast<uint32_t>(v.X != 0.0f);
    sum += color.ToArgb();
    g_Sink = g_Sink + sum;
}

void Walk(const CSettingsGroupPtr& group, int depth)
{
    const CNameString88 name(group->GetName().GetText());
    // The bound is inclusive: with two attributes, indexes 0, 1 and 2 are asked for, the last
    // being one past the end. A group without attributes still gets one pass.
    for (size_t a = 0; a <= group->GetAttributeCount(); ++a)
        ReadEverything(*group, CNameString88(group->GetAttributeAt(a).GetText()));
    ReadEverything(*group, "name");
    g_Sink = g_Sink + static_cast<uint32_t>(group->CountChildren(name) + group->CountChildren());
    if (depth == 0) {
        // Searches from the top cover every level.
        g_Sink = g_Sink + (group->FindChild(name, true) != nullptr) + (group->FindNamedChild(name, true) != nullptr);
        if (group->GetAttributeCount() > 0) {
            const CNameString88 attribute(group->GetAttributeAt(0).GetText());
            g_Sink = g_Sink + (group->FindChildWithAttribute(name, attribute, group->GetValue(attribute).View(), true) !=
                               nullptr);
        }
    }
    // The sibling chain ends at the shared EmptyGroup, not at null, so a null test here would not
    // stop the loop.
    for (CSettingsGroupPtr child = group->GetFirstChild(); child != CSettingsGroup::EmptyGroup();
         child = child->GetNextSibling())
        Walk(child, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CSettingsGroupPtr root(new CSettingsGroup);
    // The result is not looked at: whatever tree the input leaves behind is walked.
    root->ParseXml(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    Walk(root, 0);

    CSettingsGroup copy;
    root->CopyTo(copy);
    CSettingsGroupPtr first = root->FindFirstChild();
    if (first) {
        CSettingsGroupPtr grandchild = first->FindFirstChild();
        // Both pointers are taken before this, so the detached child outlives its removal and can
        // still be asked for its sibling.
        root->RemoveChild(first.get());
        g_Sink = g_Sink + (first->GetNextSibling() != nullptr);
        // Released from the top down, leaving grandchild as the last of these three handles when
        // its links are read.
        root.reset();
        first.reset();
        // A grandchild kept past the end of its parent.
        if (grandchild)
            g_Sink = g_Sink + (grandchild->GetNextSibling() != nullptr) + (grandchild->GetParent() != nullptr);
    }
    return 0;
}
