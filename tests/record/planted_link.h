#pragma once
// A shared folder in which another user has planted a link: dir/name points at a file of
// the one who records ("victim.txt", holding "mine\n"), which must never be written.
#include <filesystem>
#include <fstream>
#include <string>

inline std::filesystem::path PlantLinkToVictim(const std::filesystem::path& dir, const std::string& name) {
    std::filesystem::path victim = dir / "victim.txt";
    std::ofstream(victim, std::ios::binary) << "mine\n";
    std::filesystem::create_symlink(victim, dir / name);
    return victim;
}
