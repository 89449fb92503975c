#include "app/unit1.h"
#include "trading/take_tread.h"

// Placeholder until the automatic exits land.
namespace velkor {

void TForm1::WireExitHandlers() {
  controls_.CheckBox1.OnClick = [this] { CheckBox1Click(); };
  controls_.CheckBox2.OnClick = [this] { CheckBox2Click(); };
}
void TForm1::WireReplyHandlers() {}
void TForm1::CreateTaketread() {}
void TForm1::StopTaketread() {}

void TForm1::CheckBox1Click() {
  if (controls_.CheckBox1.Checked()) {
    controls_.Label15.SetCaption("");
    controls_.Label16.SetCaption("");
  }
}

void TForm1::CheckBox2Click() {
  if (controls_.CheckBox2.Checked()) {
    controls_.Label15.SetCaption("");
    controls_.Label16.SetCaption("");
  }
}

}  // namespace velkor
