#include "graph/GraphModule.h"

#include "graph/CQuillaDlgGraph.h"
#include "modulekit/ModuleRegistry.h"

void RegisterGraphModule()
{
    ModuleRegistry::RegisterPage(PageSlot::Graph,
                                 [](QWidget* host) { return new CQuillaDlgGraph(host); });
}
