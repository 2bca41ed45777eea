/*
 * Turns errno values into French reasons and builds them into exceptions whose message names the
 * attempted action and the path.
 */
#include "Errors.h"

#include <cerrno>
#include <cstring>

namespace platform {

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

// Returns the exception, so the caller must throw it; "lire le fichier", "/a" and EISDIR give
// "Impossible de lire le fichier « /a » : c'est un dossier."
PlatformError FileError(const std::string& action, const std::string& path, int errorNumber) {
  return PlatformError("Impossible de " + action + " « " + path + " » : " + SystemErrorText(errorNumber) + ".");
}

}  // namespace platform
