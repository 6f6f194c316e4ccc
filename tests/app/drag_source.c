/* A window that drags the files named on its command line as one
   text/uri-list, so that a test can make a real XDND drop with xdotool.
   Prints "drag-end" or "drag-failed N" when a drag is over. */
#include <stdio.h>
#include <stdlib.h>

#include <gtk/gtk.h>

/* The NULL-terminated list of file URIs, filled in main before the loop starts and handed out on
   every data request. */
static gchar** uris;

static void ondatarequested(GtkWidget* widget, GdkDragContext* context, GtkSelectionData* data, guint info,
                            guint time, gpointer user)
{
    (void)widget, (void)context, (void)info, (void)time, (void)user;
    gtk_selection_data_set_uris(data, uris);
}

static void ondragend(GtkWidget* widget, GdkDragContext* context, gpointer user)
{
    (void)widget, (void)context, (void)user;
    printf("drag-end\n");
    fflush(stdout);
}

static gboolean ondragfailed(GtkWidget* widget, GdkDragContext* context, GtkDragResult result, gpointer user)
{
    (void)widget, (void)context, (void)user;
    printf("drag-failed %d\n", (int)result);
    fflush(stdout);
    /* FALSE lets GTK's default handling of the failed drag run. */
    return FALSE;
}

int main(int argc, char** argv)
{
    /* gtk_init strips GTK's own options from argv, so the count is checked after it. */
    gtk_init(&argc, &argv);
    if (argc < 4) {
        fprintf(stderr, "drag_source: usage: drag_source X Y FILE...\n");
        return 2;
    }
    /* There are argc - 2 zeroed slots: argc - 3 URIs plus the NULL end that the URI setter and
       g_strfreev need. For example, argc 5 gives 3 slots, holding two URIs and NULL. */
    uris = g_new0(gchar*, argc - 2);
    /* argv[1] and argv[2] are the window position, so files start at index 3. */
    for (int i = 3; i < argc; i++) {
        GFile* file = g_file_new_for_commandline_arg(argv[i]);
        uris[i - 3] = g_file_get_uri(file);
        g_object_unref(file);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 160, 120);
    /* atoi gives 0 for a coordinate that is not a number. */
    gtk_window_move(GTK_WINDOW(window), atoi(argv[1]), atoi(argv[2]));
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(box), gtk_label_new("files"));
    gtk_container_add(GTK_CONTAINER(window), box);

    GtkTargetEntry targets[] = {{(gchar*)"text/uri-list", 0, 0}};
    /* Only the first button starts a drag, and the only action offered is copy. */
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_COPY);
    g_signal_connect(box, "drag-data-get", G_CALLBACK(ondatarequested), NULL);
    g_signal_connect(box, "drag-end", G_CALLBACK(ondragend), NULL);
    g_signal_connect(box, "drag-failed", G_CALLBACK(ondragfailed), NULL);
    /* Closing the window ends gtk_main, so the URIs are freed before exit. */
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    gtk_widget_show_all(window);
    gtk_main();
    g_strfreev(uris);
    return 0;
}
