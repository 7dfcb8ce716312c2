#pragma once

namespace fh {

// Makes the media components known to the loader and the console.
void register_media_types();

}  // namespace fh
