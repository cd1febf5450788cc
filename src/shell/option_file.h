// The option file.
#pragma once

void readOptionFile();
