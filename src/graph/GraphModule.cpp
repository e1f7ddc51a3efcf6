/*
 * Registers a factory that builds the graph page for the graph slot from its host widget and
 * session.
 */
#include "graph/GraphModule.h"

#include "graph/CQuillaDlgGraph.h"
#include "modulekit/ModuleRegistry.h"

void RegisterGraphModule()
{
    ModuleRegistry::RegisterPage(PageSlot::Graph, [](QWidget* host, DiarySession& session) {
        return new CQuillaDlgGraph(session, host);
    });
}
