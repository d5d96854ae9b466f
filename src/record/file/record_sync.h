#pragma once
// Makes a file's name durable: syncs the folder that holds path (errors ignored).
#include <string>

void SyncDirectoryOf(const std::string& path);
