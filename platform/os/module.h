// Module loading under the Windows names: "Name.dll" is libName.so, looked
// for beside the executable first, then by the system's ordinary search.
#pragma once

using HMODULE = void*;
using FARPROC = void (*)();

HMODULE LoadLibraryA(const char* fileName);
FARPROC GetProcAddress(HMODULE module, const char* procName);
