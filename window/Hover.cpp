// The hover highlights and the tip line: the pictures of the right-hand
// column light up and explain themselves under the pointer, and the bare
// background takes it all away again. No leave handling and no timer: each
// handler sets its controls again on every movement.
#include <QString>

#include "Gif.h"

namespace {

const QString kCloseTip = QStringLiteral(" Quitter ");
const QString kColourTip = QStringLiteral("Modifier la couleur du fond");
const QString kExportTip = QStringLiteral(" Appuyer sur ce bouton pour extraire les vues du Gif sélectionné.");
const QString kAboutTip = QStringLiteral("A Propos de Pellimo");
const QString kSourceTip = QStringLiteral("Sélectionnez le fichier GiF à ouvrir");

}  // namespace

// Sets the label alone, whether or not the strip that holds it is shown.
void Gif::ShowTip(const QString& Tip) {
  LabTTT->SetCaption(Tip);
  LabTTT->SetVisible(true);
}

void Gif::Ferme_MouseMove(int, int, float, float) {
  Shape5->SetVisible(true);
  ShowTip(kCloseTip);
}

void Gif::Image2_MouseMove(int, int, float, float) {
  Shape2->SetVisible(true);
  ShowTip(kColourTip);
}

void Gif::Image4_MouseMove(int, int, float, float) {
  Shape4->SetVisible(true);
  ShowTip(kExportTip);
}

void Gif::Image3_MouseMove(int, int, float, float) {
  Shape3->SetVisible(true);
  ShowTip(kAboutTip);
}

void Gif::Image5_MouseMove(int, int, float, float) { Shape6->SetVisible(true); }

void Gif::Frame1_MouseMove(int, int, float, float) { ShowTip(kSourceTip); }

void Gif::dirSource_MouseMove(int, int, float, float) { ShowTip(kSourceTip); }

void Gif::filSource_MouseMove(int, int, float, float) { ShowTip(kSourceTip); }

// The window's own background: its four outlines and the tip go; the colour
// panel's outline is that panel's to hide.
void Gif::Form_MouseMove(int, int, float, float) {
  Shape2->SetVisible(false);
  Shape3->SetVisible(false);
  Shape4->SetVisible(false);
  Shape5->SetVisible(false);
  LabTTT->SetVisible(false);
}

void Gif::FraCoul_MouseMove(int, int, float, float) { Shape6->SetVisible(false); }
