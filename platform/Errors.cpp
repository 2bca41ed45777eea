#include "Errors.h"

#include <cerrno>
#include <cstring>

namespace platform {

PlatformError PlatformError::File(const std::string& action, const std::string& path, int errorNumber) {
  return File(action, path, SystemErrorText(errorNumber));
}

PlatformError PlatformError::File(const std::string& action, const std::string& path, const std::string& cause) {
  return Cannot(action, Quoted(path), cause);
}

PlatformError PlatformError::Cannot(const std::string& action, const std::string& what, const std::string& cause) {
  return PlatformError("Impossible " + action + " " + what + " : " + cause + ".");
}

PlatformError PlatformError::Cannot(const std::string& action, const std::string& what) {
  return PlatformError("Impossible " + action + " " + what + ".");
}

PlatformError PlatformError::Invalid(const std::string& what, const std::string& value, const std::string& fault) {
  return PlatformError(what + " " + Quoted(value) + " " + fault + ".");
}

PlatformError PlatformError::OutOfMemory(const std::string& what) {
  return PlatformError("Mémoire insuffisante pour " + what + ".");
}

std::string Quoted(const std::string& text) { return "« " + text + " »"; }

std::string SizeInPixels(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " × " + std::to_string(height) + " pixels";
}

std::string SystemErrorText(int errorNumber) {
  switch (errorNumber) {
    case ENOENT: return "le fichier ou le dossier n'existe pas";
    case EACCES:
    case EPERM: return "accès refusé";
    case ENOSPC: return "le disque est plein";
    case EDQUOT: return "le quota du disque est dépassé";
    case EROFS: return "le support est en lecture seule";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EISDIR: return "c'est un dossier";
    case EEXIST: return "un fichier de ce nom existe déjà";
    case ENAMETOOLONG: return "le nom est trop long";
    case EIO: return "erreur d'entrée-sortie";
    case ENOMEM: return "mémoire insuffisante";
    case EMFILE:
    case ENFILE: return "trop de fichiers ouverts";
    // Codes without a case take the C library's wording, which may not be in French.
    default: return std::strerror(errorNumber);
  }
}

}  // namespace platform
