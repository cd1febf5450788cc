// Modify entries by hand.
#pragma once

void modifyMenu();
