#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace launcher::end_to_end {

// Runs the kdm program KdmProgram with Arguments (the command first), its output to Log, as a
// disc author would while making the disc. Throws when it does not end with status 0.
void RunKdm(const std::filesystem::path& KdmProgram, const std::vector<std::string>& Arguments,
            const std::filesystem::path& Log);

}  // namespace launcher::end_to_end
