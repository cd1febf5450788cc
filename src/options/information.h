// The two information pages.
#pragma once

void showInformation();
