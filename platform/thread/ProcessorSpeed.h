#pragma once

namespace kt::platform {

// The processor's clock in MHz, measured at the caller's own priority: the time-stamp
// counter over half a second of sleep where the processor has one, else the kernel's
// highest frequency for the first processor. 0 when neither can be read. Blocks the
// caller for about 500 ms.
unsigned MeasureProcessorMhz();

} // namespace kt::platform
