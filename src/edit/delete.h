// Delete entries.
#pragma once

void deleteMenu();
