#include "platform/qt/Control.h"

#include <algorithm>

namespace cube {

// Sets keyboard focus order: controls with a negative TabOrder are dropped, and the rest are
// stably sorted, so equal values keep their list order, then linked pairwise.
void ApplyTabOrder(std::vector<TControl*> Controls) {
  std::erase_if(Controls, [](const TControl* c) { return c->TabOrder < 0; });
  std::stable_sort(Controls.begin(), Controls.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  for (size_t i = 0; i + 1 < Controls.size(); ++i)
    QWidget::setTabOrder(Controls[i]->Widget(), Controls[i + 1]->Widget());
}

}  // namespace cube
