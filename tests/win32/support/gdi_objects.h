// The one count of live GDI objects, shared by the Win32 tests (this process) and the
// end-to-end probe (the pet's process). Only differences between two counts mean anything.
#pragma once

#include <windows.h>

// GetGuiResources' answer where it gives one; under Wine, whose GetGuiResources is a stub
// answering 0, the live entries of the process's GDI handle table. -1 when neither works.
long gdi_objects_of(HANDLE process);

// The same for this process.
long gdi_objects_in_use(void);
