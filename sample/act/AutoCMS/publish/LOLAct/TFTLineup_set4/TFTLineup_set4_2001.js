define(function(){return {"line_id":"2001","line_name":"星川剑客"};});/* zandrel offline sample */
