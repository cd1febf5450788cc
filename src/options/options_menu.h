// The Options menu.
#pragma once

void runOptions();
