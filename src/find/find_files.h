// The Find Files menu.
#pragma once

void findFiles();
