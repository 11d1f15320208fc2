/*
 * Writes the career text through one method, called at start and again from the row's renewal
 * callback.
 */
#include "careers/CareerLine.h"

#include "careers/BallCareers.h"

void CareerLine::OnStart() {
    Show();
    if (!row) return;
    // The callback tests this Ref at each renewal before it uses the line.
    const engine::Ref<CareerLine> self(this);
    row->OnRenewed([self] {
        if (self) self->Show();
    });
}

void CareerLine::Show() {
    if (row && text) text->SetText(careers_.Line(row->BallIndex()));
}
