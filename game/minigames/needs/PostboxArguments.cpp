/*
 * Turns the postbox lock's parameter list into a target digit per disk and the number of disks
 * that can be clicked, then checks that the combination can be reached. The walk depends on order:
 * a readable count starts the disks afresh, and the digits and position arguments that follow are
 * measured against that count. The checks afterwards stop at the first fault, yet the values read
 * so far are still returned.
 */
#include "game/minigames/needs/PostboxArguments.h"

#include "core/text/SplitText.h"

#include <algorithm>

namespace game::needs {

SPostboxArguments ReadPostboxArguments(CArgumentReading& reading)
{
    SPostboxArguments read;
    const SParameterList& parameters = reading.Parameters();
    int order = -1; // the index of the order read last
    for (size_t i = 0; i < parameters.size(); ++i) {
        const auto& [name, value] = parameters[i];
        if (name == "slots_count") {
            int count = 0;
            if (reading.Number(i, value, 0, SPostboxArguments::kMostDisks, count)) {
                // Replaces the earlier disks together with their targets and click slots, so an
                // order or position run placed before this count no longer has effect.
                read.Targets.assign(static_cast<size_t>(count), SPostboxArguments::kNoTarget);
                read.Clickable = 0;
            }
        } else if (name == "final_numbers_order") {
            // A short list repeats its last digit.
            order = static_cast<int>(i);
            const std::vector<std::string> digits = kt::core::SplitText(value.c_str(), " ");
            // Kept outside the loop so that the last digit carries over: "4 7" for four disks
            // gives 4, 7, 7, 7. An empty list leaves each disk at kNoTarget.
            int target = SPostboxArguments::kNoTarget;
            for (size_t k = 0; k < read.Targets.size(); ++k) {
                if (k < digits.size())
                    reading.Number(i, digits[k], 0, 9, target);
                read.Targets[k] = target;
            }
            if (!read.Targets.empty() && digits.size() > read.Targets.size())
                reading.Fault("its \"final_numbers_order\" \"" + value + "\" gives " + std::to_string(digits.size()) +
                                  " digits to " + std::to_string(read.Targets.size()) + " disks",
                              order);
        } else if (name.find("_pos") != std::string::npos) {
            // This argument and the ones after it, one per disk, as far as the list goes.
            const size_t wanted = read.Targets.size();
            // The matching argument counts as the first of the run: with 3 disks and a match at
            // index 5 of 7 arguments, min(3, 2) leaves 2 present.
            const size_t present = std::min(wanted, parameters.size() - i);
            if (present < wanted)
                reading.Remark("'" + name + "' needs " + std::to_string(wanted) + " position parameters, " +
                                       std::to_string(present) + " are left");
            // The loop's own step passes the last one of the run. Without the test, a present of
            // 0, when there are no disks yet, would wrap the unsigned subtraction.
            if (present > 1)
                i += present - 1;
            // A later, shorter run does not lower the number already reached.
            read.Clickable = std::max(read.Clickable, present);
        } else if (name == "disk_sound") {
            read.TurnSound = value;
        } else if (name == "open_sound") {
            read.OpenSound = value;
        }
    }
    if (read.Targets.empty()) {
        const auto count = std::find_if(parameters.begin(), parameters.end(),
                                        [](const auto& parameter) { return parameter.first == "slots_count"; });
        reading.Fault("its \"slots_count\" \"" + (count == parameters.end() ? std::string() : count->second) +
                          "\" gives it no disk to turn",
                      count == parameters.end() ? -1 : static_cast<int>(count - parameters.begin()));
        return read;
    }
    // With Clickable 2, targets 4 7 0 pass because disk 3 already shows its 0, while 4 7 5 is a
    // fault for disk 3.
    for (size_t k = 0; k < read.Targets.size(); ++k) {
        const std::string disk = "disk " + std::to_string(k + 1);
        if (read.Targets[k] == SPostboxArguments::kNoTarget) {
            reading.Fault("its \"final_numbers_order\" \"" + (order < 0 ? std::string() : parameters[size_t(order)].second) +
                              "\" gives " + disk + " no digit 0 to 9 to show",
                          order);
            return read;
        }
        // A disk starts at 0; one without its slot is never turned.
        if (k >= read.Clickable && read.Targets[k] != 0) {
            reading.Fault(disk + " has no \"..._pos\" argument after \"slots_count\", so it is never turned to its " +
                          std::to_string(read.Targets[k]));
            return read;
        }
    }
    // Reached with no click slot only when every target is 0, as the loop above returns on any
    // other digit.
    if (read.Clickable == 0)
        reading.Fault("no \"..._pos\" argument follows its \"slots_count\", so no disk can be turned");
    return read;
}

} // namespace game::needs
