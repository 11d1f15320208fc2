#include "careers/CareerLine.h"

#include "careers/BallCareers.h"

void CareerLine::OnStart() {
    if (row && text) text->SetText(careers_.Line(row->BallIndex()));
}
