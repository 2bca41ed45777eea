// The background colour panel: three sliders compose the colour that the
// export paints behind every frame; the colour picture opens and closes it.
#include <QString>

#include "Colour.h"
#include "Gif.h"

// The colour lives only in picCouleur's background, where the export reads it.
// The boxes show the parts taken back out of the composed colour.
void Gif::UpdateBackColour() {
  const platform::Colour colour = platform::MakeColour(HScroll1->Value(), HScroll2->Value(), HScroll3->Value());
  PicCoul->SetBackColor(colour);
  picCouleur->SetBackColor(colour);
  const platform::ColourParts parts = platform::PartsOf(colour);
  Text1[0]->SetText(QString::number(parts.red));
  Text1[1]->SetText(QString::number(parts.green));
  Text1[2]->SetText(QString::number(parts.blue));
  Text2->SetText(QString::number(colour));
}

// The bottom strip is shown exactly while the panel is hidden.
void Gif::Image2_Click() {
  UpdateBackColour();
  FraCoul->SetVisible(!FraCoul->Visible());
  Frame3->SetVisible(!FraCoul->Visible());
}

void Gif::Image5_Click() {
  FraCoul->SetVisible(false);
  Frame3->SetVisible(true);
}

void Gif::HScroll1_Change() { UpdateBackColour(); }
void Gif::HScroll2_Change() { UpdateBackColour(); }
void Gif::HScroll3_Change() { UpdateBackColour(); }
