// Add descriptions from the description file.
#pragma once

void addDescriptions();
