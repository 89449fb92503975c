#pragma once
// One contract looked up in a reading of the terminal: its class and security indexes, its
// price step and scale, and the terminal they belong to.

#include <string>

#include "reader/terminal.h"
#include "state/instrument.h"

namespace velkor {

// Fills in `instrument`'s indexes, step, scale and terminal generation; its code, base contract
// and largest order stay, and so does its position base. A read that fails fails `reading`.
void LookUpContract(const Reading& reading, std::uint64_t generation, const std::string& class_code,
                    Instrument& instrument);

}  // namespace velkor
