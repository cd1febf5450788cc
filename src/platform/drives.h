// The drive seam: drive letters mapped onto host directories.
#pragma once

// The number of logical drives: the highest drive letter in use ('A' = 1).
int driveCount();
