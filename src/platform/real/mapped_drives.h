// The real drives: the drive map beside the option file, or the default map.
#pragma once

namespace velkor {

class Drives;

// The one real drive seam; its map is read the first time a drive is asked for.
Drives& mappedDrives();

} // namespace velkor
