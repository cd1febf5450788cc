// Update entries: reading a drive into the catalogue.
#pragma once

void updateEntries();
