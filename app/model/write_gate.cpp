/*
 * Turns a gate's answer into one text to show, or none when the write may go ahead; the gate is
 * asked once per call.
 */
#include "app/model/write_gate.h"

#include "core/file_io.h"

#include <system_error>

namespace orvanta {

std::optional<QString> writeRefusal(const WriteGate& gate, const std::filesystem::path& target)
{
    if (!gate)
        return std::nullopt;
    const std::optional<WriteRefusal> refused = gate();
    if (!refused)
        return std::nullopt;
    // A nonzero code gets the wording of a failed write of `target`; `message` is ignored then.
    if (refused->error != 0)
        return QString::fromStdString(
            FileError(FileError::Operation::write, target, std::error_code(refused->error, std::generic_category()))
                .what());
    return refused->message;
}

} // namespace orvanta
