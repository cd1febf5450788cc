// Where the drive scan is: the drive and the DOS path of the directory being read.
#pragma once

#include <string>

// The drive letter being read ('C') and the path of the current directory ("\", "\DOS").
char scanDrive();
const std::string& scanPath();
