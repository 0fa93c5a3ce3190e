/*
 * Creates the one input recorder on first use and never deletes it.
 */
#include "gui/InputRecorder.h"

namespace kt::gui {

CInputRecorder& CInputRecorder::Instance()
{
    static CInputRecorder* recorder = new CInputRecorder();
    return *recorder;
}

} // namespace kt::gui
