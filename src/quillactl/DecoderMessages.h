#pragma once

// Image decoders complain on the console about damaged pictures, which check and export tell
// of in their own words. Nothing else Qt says is dropped.

namespace quilla::ctl {

// Once, at the start of the program.
void SilenceImageDecoders();

} // namespace quilla::ctl
